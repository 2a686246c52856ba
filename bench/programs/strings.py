xs = []
for i in range(100000):
    xs.append("item" + str(i) + ",")
print(len("".join(xs)))
