st = {'total': 0}
for i in range(200000):
    k = 'k' + str(i % 100)
    st[k] = i
    st['total'] = st['total'] + st[k]
print(st['total'])
