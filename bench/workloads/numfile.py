# 100000 numbers printed to a file and read back
def main():
    with open("numbers.txt", "w") as f:
        for i in range(1, 100001):
            f.write(" %g \n" % (i * 1.5))
    s = 0.0
    with open("numbers.txt") as f:
        for line in f:
            s += float(line)
    print(s)


main()
