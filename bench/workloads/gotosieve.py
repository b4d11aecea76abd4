# The sieve with the loops a Python programmer writes, floats in a list, 60 passes
def main():
    count = 0
    for _ in range(60):
        flags = [1.0] * 8191
        count = 0
        for i in range(8191):
            if flags[i] != 0:
                prime = i + i + 3
                count += 1
                for k in range(i + prime, 8191, prime):
                    flags[k] = 0.0
    print(count)


main()
