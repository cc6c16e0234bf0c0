mapserver script ver="1.0";
georef system = "WGS84";
group gid="0"
pointstyle = "mark#0"
linergb = "18,52,86"
linewidth= "2";
group gid="1"
pointstyle = "mark#0"
linergb = "18,52,86"
linewidth= "2";
point 	
pos=" 35.500000,139.250000"
str="A";
point 	
pos=" 36.000000,140.000000"
str="B";
point 	
pos="  1.000000,  2.000000"
str="C";
line	gid="0"
pos="
35.500000,139.250000,
36.000000,140.000000,
"
str="-ROUTE1-";

line	gid="1"
pos="
 1.000000,  2.000000,
"
str="-R\;2-";

mapserver end;
