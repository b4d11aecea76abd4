-- A formatted 20000-line table to a file, read back and measured
local function main()
  local f = io.open("table.txt", "w")
  for i = 1, 20000 do
    local money = i * 1.25
    local text
    if money < 1000 then
      text = string.format("$%.2f", money)
    else
      text = string.format("$%d,%06.2f", money // 1000, money % 1000)
    end
    f:write(string.format("%5d  %7.2f  %10s\n", i, i / 7, text))
  end
  f:close()
  local n, length, s = 0, 0, 0.0
  for line in io.lines("table.txt") do
    n = n + 1
    length = length + #line
    s = s + tonumber(line:sub(8, 14))
  end
  print(n, length, string.format("%.2f", s))
end
main()
