# Ahl's benchmark, five times
import math
import random

for t in range(5):
    s = 0.0
    r = 0.0
    for n in range(1, 101):
        a = float(n)
        for i in range(10):
            a = math.sqrt(a)
            r += random.random()
        for i in range(10):
            a = a ** 2
            r += random.random()
        s += a
print(abs(1010 - s / 5))
print(abs(1000 - r))
