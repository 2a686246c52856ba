local xs = {}
for i = 0, 999999 do xs[#xs + 1] = i end
local s = 0
for i = 1, 1000000 do s = s + xs[i] end
print(string.format('%d', s))
