local xs = {}
for i = 0, 99999 do xs[#xs + 1] = "item" .. i .. "," end
print(#table.concat(xs))
