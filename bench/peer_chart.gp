# SPDX-License-Identifier: GPL-3.0-or-later
# The peer of one export: gnuplot drawing the same chart (precipitation bars on the left
# axis, the temperature line on the right, month initials, the caption) as a 244 x 291 PNG.
#   gnuplot -e "data='chart.dat'; out='chart.png'; caption='Ljubljana'" peer_chart.gp
# chart.dat: one line a month, "initial temperature precipitation".
set terminal png size 244,291
set output out
set title caption
set style fill solid border -1
set boxwidth 1
set xrange [0.5:12.5]
set yrange [0:200]
set y2range [0:40]
set ytics 50 nomirror
set y2tics 10
set ylabel "mm"
set y2label "°C"
unset key
plot data using ($0+1):3:xtic(1) with boxes fillcolor "white" axes x1y1, \
     data using ($0+1):2 with lines linewidth 2 linecolor "black" axes x1y2
