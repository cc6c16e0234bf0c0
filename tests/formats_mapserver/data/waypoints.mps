mapserver script ver="1.0";
group gid="999"
pointstyle = "mark#0"
;
point	gid="999"	
pos="35.500000,139.250000"
str="CAMP";
point	gid="999"	
pos="-33.500000,-70.600000"
str="Q\"T\;\\";
mapserver end;
