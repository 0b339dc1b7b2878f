"Map layout: 1 full size or 4 panels",1
"Heights plotted: 1 yes or 0 no",1
"Vorticity plotted: 1 yes or 0 no",1
"Graphics screen: 2 CGA or 9 EGA or 12 VGA",12
"Smooth every (time steps)",3
"Allowable error growth (m per 12 hours)",5
"Smoothing parameter",0.5
"Time step (seconds)",3600
"Initial heights: 0 analysis or 1 balance",0
