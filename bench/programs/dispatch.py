def sq(x):
    return x * x
def inc(x):
    return x + 1
def dec(x):
    return x - 1
def pick(i, x):
    if i % 3 == 0:
        return sq(x)
    elif i % 3 == 1:
        return inc(x)
    return dec(x)
s = 0
i = 0
while i < 2000000:
    s = s + pick(i, i % 10)
    i = i + 1
print(s)
