local function merge(a, b)
  local out, i, j, na, nb = {}, 1, 1, #a, #b
  while i <= na and j <= nb do
    if a[i] <= b[j] then out[#out + 1] = a[i]; i = i + 1 else out[#out + 1] = b[j]; j = j + 1 end
  end
  while i <= na do out[#out + 1] = a[i]; i = i + 1 end
  while j <= nb do out[#out + 1] = b[j]; j = j + 1 end
  return out
end
local function sort(xs, lo, hi)
  if hi - lo < 2 then if hi - lo == 1 then return {xs[lo + 1]} else return {} end end
  local mid = (lo + hi) // 2
  return merge(sort(xs, lo, mid), sort(xs, mid, hi))
end
local xs, x = {}, 1
for i = 1, 100000 do x = (x * 75 + 74) % 65537; xs[#xs + 1] = x end
local ys = sort(xs, 0, #xs)
print(ys[1] .. " " .. ys[50001] .. " " .. ys[100000])
