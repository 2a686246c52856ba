local function apply(f, x) return f(x) end
local k = 3
local add = function(y) return y + k end
local s, i = 0, 0
while i < 1000000 do s = s + add(i % 5) + apply(function(v) return v * 2 end, i % 3); i = i + 1 end
print(s)
