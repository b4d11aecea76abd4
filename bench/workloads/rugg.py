# The eight Rugg/Feldman loops, 300000 rounds each
from math import log, sin


def subroutine():
    return


def main():
    n = 300000
    m = [0.0] * 6
    a = 0.0
    for k in range(1, n + 1):
        pass
    for k in range(1, n + 1):
        pass
    for k in range(1, n + 1):
        a = k / k * k + k - k
    for k in range(1, n + 1):
        a = k / 2 * 3 + 4 - 5
    for k in range(1, n + 1):
        a = k / 2 * 3 + 4 - 5
        subroutine()
    for k in range(1, n + 1):
        a = k / 2 * 3 + 4 - 5
        subroutine()
        for _ in range(1, 6):
            pass
    for k in range(1, n + 1):
        a = k / 2 * 3 + 4 - 5
        subroutine()
        for l in range(1, 6):
            m[l] = a
    for k in range(1, n + 1):
        a = k ** 2
        b = log(k)
        c = sin(k)
    print(k, m[5])


main()
