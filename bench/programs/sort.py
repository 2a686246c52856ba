def merge(a, b):
    out = []
    i = j = 0
    na, nb = len(a), len(b)
    while i < na and j < nb:
        if a[i] <= b[j]:
            out.append(a[i]); i += 1
        else:
            out.append(b[j]); j += 1
    while i < na:
        out.append(a[i]); i += 1
    while j < nb:
        out.append(b[j]); j += 1
    return out
def sort(xs, lo, hi):
    if hi - lo < 2:
        return [xs[lo]] if hi - lo == 1 else []
    mid = (lo + hi) // 2
    return merge(sort(xs, lo, mid), sort(xs, mid, hi))
xs = []
x = 1
for i in range(100000):
    x = (x * 75 + 74) % 65537
    xs.append(x)
ys = sort(xs, 0, len(xs))
print(ys[0], ys[50000], ys[99999])
