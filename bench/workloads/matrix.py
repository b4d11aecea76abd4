# Matrix multiply, 60 by 60, ten times
n = 60
a = [[0.0] * (n + 1) for _ in range(n + 1)]
b = [[0.0] * (n + 1) for _ in range(n + 1)]
c = [[0.0] * (n + 1) for _ in range(n + 1)]
for i in range(1, n + 1):
    for j in range(1, n + 1):
        a[i][j] = i + j
        b[i][j] = i - j
for t in range(10):
    for i in range(1, n + 1):
        for j in range(1, n + 1):
            s = 0.0
            for k in range(1, n + 1):
                s = s + a[i][k] * b[k][j]
            c[i][j] = s
print(c[n][n])
