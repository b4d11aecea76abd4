# Matrix multiply, 60 by 60, thirty times
def main():
    n = 60
    a = [[float(i + j) for j in range(n + 1)] for i in range(n + 1)]
    b = [[float(i - j) for j in range(n + 1)] for i in range(n + 1)]
    c = [[0.0] * (n + 1) for _ in range(n + 1)]
    for _ in range(30):
        for i in range(1, n + 1):
            row_a = a[i]
            row_c = c[i]
            for j in range(1, n + 1):
                s = 0.0
                for k in range(1, n + 1):
                    s += row_a[k] * b[k][j]
                row_c[j] = s
    print(c[n][n])


main()
