-- The sieve with float flags, 60 passes
local function main()
  local count = 0
  for _ = 1, 60 do
    local flags = {}
    for i = 0, 8190 do flags[i] = 1.0 end
    count = 0
    for i = 0, 8190 do
      if flags[i] ~= 0 then
        local prime = i + i + 3
        count = count + 1
        for k = i + prime, 8190, prime do flags[k] = 0.0 end
      end
    end
  end
  print(count)
end
main()
