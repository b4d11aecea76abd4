-- Build a line of words, find and overwrite some, 30000 times
local function main()
  local words = "ALPHABRAVODELTAGAMMAOMEGA"
  local total = 0
  for _ = 1, 30000 do
    local parts = {}
    for i = 1, 40 do
      local at = (i % 5) * 5 + 1
      parts[i] = words:sub(at, at + 4) .. ","
    end
    local line, count = table.concat(parts):gsub("GAMMA", "gamma")
    total = total + count + line:find("OMEGA,ALPHA", 1, true)
  end
  print(total)
end
main()
