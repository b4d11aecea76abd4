# A formatted 20000-line table to a file, read back and measured
def main():
    with open("table.txt", "w") as f:
        for i in range(1, 20001):
            money = "$" + format(i * 1.25, ",.2f")
            f.write(f"{i:5d}  {i / 7:7.2f}  {money:>10}\n")
    n = length = 0
    s = 0.0
    with open("table.txt") as f:
        for line in f:
            line = line.rstrip("\n")
            n += 1
            length += len(line)
            s += float(line[7:14])
    print(n, length, s)


main()
