-- String building and slicing
local function main()
  local total = 0
  local char, sub = string.char, string.sub
  for _ = 1, 6000 do
    local a = ""
    for i = 1, 100 do a = a .. char(65 + i % 26) end
    for i = 1, 100 do
      local b = sub(a, i, i + 4) .. sub(a, 1, i % 10) .. sub(a, -3)
      total = total + #b
    end
  end
  print(total)
end
main()
