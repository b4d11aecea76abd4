# 100000 numbers printed to a file and read back
with open("numbers.txt", "w") as f:
    for i in range(1, 100001):
        print(" %g " % (i * 1.5), file=f)
s = 0.0
with open("numbers.txt") as f:
    for line in f:
        s += float(line)
print(s)
