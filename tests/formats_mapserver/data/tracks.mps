mapserver script ver="1.0";
georef system = "WGS84";
group gid="0"
pointstyle = "mark#0"
linergb = "0,0,255"
linewidth= "3";
line	gid="0"
pos=">
35.500000,139.250000,
35.600000,139.300000,
-33.500000,-70.600000,
"
str="-T1:1-(3)";

line	gid="0"
pos=">
10.000000, 20.000000,
10.500000, 20.500000,
"
str="-T1:3-(2)";

group gid="1"
pointstyle = "mark#0"
linergb = "255,0,0"
linewidth= "3";
line	gid="1"
pos=">
 0.000000,  0.000000,
 0.500000, -0.500000,
"
str="-A\"B\;C:1-(2)";

mapserver end;
