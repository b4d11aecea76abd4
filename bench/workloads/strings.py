# String building and slicing
l = 0
for r in range(400):
    a = ""
    for i in range(1, 101):
        a = a + chr(65 + i % 26)
    for i in range(1, 101):
        b = a[i - 1:i - 1 + 5] + a[:i % 10] + a[-3:]
        l += len(b)
print(l)
