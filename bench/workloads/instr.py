# Build a line of words, find and overwrite some, 30000 times
def main():
    words = "ALPHABRAVODELTAGAMMAOMEGA"
    total = 0
    for _ in range(30000):
        line = "".join(words[(i % 5) * 5:(i % 5) * 5 + 5] + "," for i in range(1, 41))
        count = line.count("GAMMA")
        line = line.replace("GAMMA", "gamma")
        total += count + line.find("OMEGA,ALPHA") + 1
    print(total)


main()
