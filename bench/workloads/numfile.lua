-- 100000 numbers printed to a file and read back
local function main()
  local f = io.open("numbers.txt", "w")
  for i = 1, 100000 do f:write(string.format(" %g \n", i * 1.5)) end
  f:close()
  local s = 0.0
  for line in io.lines("numbers.txt") do s = s + tonumber(line) end
  print(string.format("%.1f", s))
end
main()
