-- Ahl's benchmark, a hundred and fifty times
local function main()
  local sqrt, random = math.sqrt, math.random
  local s, r = 0.0, 0.0
  for _ = 1, 150 do
    s, r = 0.0, 0.0
    for n = 1, 100 do
      local a = n + 0.0
      for _ = 1, 10 do
        a = sqrt(a)
        r = r + random()
      end
      for _ = 1, 10 do
        a = a ^ 2
        r = r + random()
      end
      s = s + a
    end
  end
  print(math.abs(1010 - s / 5))
  print(math.abs(1000 - r))
end
main()
