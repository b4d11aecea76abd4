# Two nested function calls per step, 900000 steps
def remainder7(x):
    return x - (x // 7) * 7


def doubled_remainder(x):
    return remainder7(x) * 2


def main():
    s = 0
    for n in range(1, 900001):
        s += doubled_remainder(n)
    print(s)


main()
