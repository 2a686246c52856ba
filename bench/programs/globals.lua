limit = 7
local function f(x) return x + limit end
local s, i = 0, 0
while i < 2000000 do s = s + f(i % 10); i = i + 1 end
print(s)
