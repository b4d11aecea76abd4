# The Byte sieve: primes among the first 16383 odd numbers, three hundred times
def main():
    count = 0
    for _ in range(300):
        flags = [1] * 8191
        count = 0
        for i in range(8191):
            if flags[i]:
                prime = i + i + 3
                count += 1
                for k in range(i + prime, 8191, prime):
                    flags[k] = 0
    print(count)


main()
