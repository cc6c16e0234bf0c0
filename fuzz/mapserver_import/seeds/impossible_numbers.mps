mapserver script ver="1.0";
line	gid="0"
pos=">
-4300000000000000000000000000000000000000000,139,
1e20,nan,
91,181,
"
str="-BAD:1-(3)";
point	gid="999"	
pos="1e400,-1e400"
str="BAD";
mapserver end;
