def apply(f, x):
    return f(x)
k = 3
add = lambda y: y + k
s = 0
i = 0
while i < 1000000:
    s = s + add(i % 5) + apply(lambda v: v * 2, i % 3)
    i = i + 1
print(s)
