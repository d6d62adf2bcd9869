# Sorvex v1.0 Patterns

no_attributes 4
no_patterns 20000000
attributes
i  x
io y
o  Class={A,B,C}
X  unused
!01 T first
0.5	?	2	1e-07	
!02 V
1	2	3	4	
!03 S two words
-1	0	1	?	


