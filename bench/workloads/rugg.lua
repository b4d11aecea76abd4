-- The eight Rugg/Feldman loops, 300000 rounds each
local function subroutine() end

local function main()
  local log, sin = math.log, math.sin
  local n = 300000
  local m = {0.0, 0.0, 0.0, 0.0, 0.0, [0] = 0.0}
  local a, b, c = 0.0, 0.0, 0.0
  for _ = 1, n do end
  for _ = 1, n do end
  for k = 1, n do a = k / k * k + k - k end
  for k = 1, n do a = k / 2 * 3 + 4 - 5 end
  for k = 1, n do
    a = k / 2 * 3 + 4 - 5
    subroutine()
  end
  for k = 1, n do
    a = k / 2 * 3 + 4 - 5
    subroutine()
    for _ = 1, 5 do end
  end
  for k = 1, n do
    a = k / 2 * 3 + 4 - 5
    subroutine()
    for l = 1, 5 do m[l] = a end
  end
  for k = 1, n do
    a = k ^ 2
    b = log(k)
    c = sin(k)
  end
  print(n, m[5])
end
main()
