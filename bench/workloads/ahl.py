# Ahl's benchmark, a hundred and fifty times
from math import sqrt
from random import random


def main():
    s = r = 0.0
    for _ in range(150):
        s = r = 0.0
        for n in range(1, 101):
            a = float(n)
            for _ in range(10):
                a = sqrt(a)
                r += random()
            for _ in range(10):
                a = a ** 2
                r += random()
            s += a
    print(abs(1010 - s / 5))
    print(abs(1000 - r))


main()
