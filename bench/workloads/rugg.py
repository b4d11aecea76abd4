# The eight Rugg/Feldman loops, 100000 rounds each
import math

n = 100000
m = [0.0] * 6

for k in range(1, n + 1):
    pass

k = 0
while True:
    k += 1
    if not k < n:
        break

k = 0
while True:
    k += 1
    a = k / k * k + k - k
    if not k < n:
        break

k = 0
while True:
    k += 1
    a = k / 2 * 3 + 4 - 5
    if not k < n:
        break


def subroutine():
    return


k = 0
while True:
    k += 1
    a = k / 2 * 3 + 4 - 5
    subroutine()
    if not k < n:
        break

k = 0
while True:
    k += 1
    a = k / 2 * 3 + 4 - 5
    subroutine()
    for l in range(1, 6):
        pass
    if not k < n:
        break

k = 0
while True:
    k += 1
    a = k / 2 * 3 + 4 - 5
    subroutine()
    for l in range(1, 6):
        m[l] = a
    if not k < n:
        break

k = 0
while True:
    k += 1
    a = k ** 2
    b = math.log(k)
    c = math.sin(k)
    if not k < n:
        break

print(k, m[5])
