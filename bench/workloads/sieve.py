# The Byte sieve: primes among the first 16383 odd numbers, a hundred times
f = [0] * 8192
for r in range(100):
    c = 0
    for i in range(8191):
        f[i] = 1
    for i in range(8191):
        if f[i] == 0:
            continue
        p = i + i + 3
        c += 1
        for k in range(i + p, 8191, p):
            f[k] = 0
print(c)
