-- Matrix multiply, 60 by 60, thirty times
local function main()
  local n = 60
  local a, b, c = {}, {}, {}
  for i = 1, n do
    a[i], b[i], c[i] = {}, {}, {}
    for j = 1, n do
      a[i][j] = i + j + 0.0
      b[i][j] = i - j + 0.0
    end
  end
  for _ = 1, 30 do
    for i = 1, n do
      local row_a, row_c = a[i], c[i]
      for j = 1, n do
        local s = 0.0
        for k = 1, n do s = s + row_a[k] * b[k][j] end
        row_c[j] = s
      end
    end
  end
  print(c[n][n])
end
main()
