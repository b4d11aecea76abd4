-- Two nested function calls per step, 900000 steps
local function remainder7(x) return x - (x // 7) * 7 end

local function doubled_remainder(x) return remainder7(x) * 2 end

local function main()
  local s = 0
  for n = 1, 900000 do s = s + doubled_remainder(n) end
  print(s)
end
main()
