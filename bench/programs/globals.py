limit = 7
def f(x):
    return x + limit
s = 0
i = 0
while i < 2000000:
    s = s + f(i % 10)
    i = i + 1
print(s)
