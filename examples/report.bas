10 REM Quarterly sales report: a table laid out with PRINT USING
20 REM Each region has four quarters of sales in DATA; the report shows each region's
30 REM total, its share of all sales and its change from the first quarter to the last,
40 REM then the totals of each quarter and the team's bonus as a cheque amount.
50 DEFINT I-N
60 READ REGIONS
70 DIM NAMES$(REGIONS), SALES#(REGIONS, 4), TOTAL#(REGIONS), QUARTER#(4)
80 FOR I = 1 TO REGIONS
90   READ NAMES$(I)
100  FOR Q = 1 TO 4
110    READ SALES#(I, Q)
120    TOTAL#(I) = TOTAL#(I) + SALES#(I, Q): QUARTER#(Q) = QUARTER#(Q) + SALES#(I, Q)
130  NEXT Q
140  GRAND# = GRAND# + TOTAL#(I)
150 NEXT I
160 PRINT TAB(22); "QUARTERLY SALES REPORT"
170 PRINT
180 PRINT "Region          Q1      Q2      Q3      Q4         Total  Share  Change"
190 PRINT STRING$(70, "-")
200 ROW$ = "\          \#####,  #####,  #####,  #####,  $$###,###.##  ##.#%   +###%"
210 FOR I = 1 TO REGIONS
220   SHARE = 100 * TOTAL#(I) / GRAND#
230   CHANGE = 100 * (SALES#(I, 4) - SALES#(I, 1)) / SALES#(I, 1)
240   PRINT USING ROW$; NAMES$(I); SALES#(I, 1); SALES#(I, 2); SALES#(I, 3); SALES#(I, 4); TOTAL#(I); SHARE; CHANGE
250 NEXT I
260 PRINT STRING$(70, "-")
270 PRINT USING "All regions #####,  #####,  #####,  #####,  $$###,###.##"; QUARTER#(1); QUARTER#(2); QUARTER#(3); QUARTER#(4); GRAND#
280 PRINT USING "Average per region                          $$###,###.##"; GRAND# / REGIONS
290 BEST = 1
300 FOR Q = 2 TO 4: IF QUARTER#(Q) > QUARTER#(BEST) THEN BEST = Q
310 NEXT Q
320 PRINT
330 PRINT USING "The best quarter was Q# with $$#,###.## in sales."; BEST; QUARTER#(BEST)
340 PRINT USING "Bonus of & of all sales: pay **$##,###.## to the team."; "0.5%"; GRAND# * .005
350 END
360 DATA 5
370 DATA North, 12450, 13980, 15200, 17325
380 DATA South, 22100, 19850, 18400, 21075
390 DATA East, 8030, 9110, 9905, 11740
400 DATA West, 15500, 15250, 16800, 16125
410 DATA Central, 4100, 6200, 9150, 13990
