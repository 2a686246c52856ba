eval
print(1)
