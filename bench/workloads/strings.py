# String building and slicing
def main():
    total = 0
    for _ in range(6000):
        a = ""
        for i in range(1, 101):
            a += chr(65 + i % 26)
        for i in range(1, 101):
            b = a[i - 1:i + 4] + a[:i % 10] + a[-3:]
            total += len(b)
    print(total)


main()
