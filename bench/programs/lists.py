xs = []
for i in range(1000000):
    xs.append(i)
s = 0
for i in range(1000000):
    s = s + xs[i]
print(s)
