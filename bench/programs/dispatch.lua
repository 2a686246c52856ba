local function sq(x) return x * x end
local function inc(x) return x + 1 end
local function dec(x) return x - 1 end
local function pick(i, x)
  if i % 3 == 0 then return sq(x) elseif i % 3 == 1 then return inc(x) else return dec(x) end
end
local s, i = 0, 0
while i < 2000000 do s = s + pick(i, i % 10); i = i + 1 end
print(s)
