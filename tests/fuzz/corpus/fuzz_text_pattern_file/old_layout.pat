# Sorvex v1.0 Patterns

no_inputs 2
no_outputs 1
no_patterns 10
no_verification 3
attributes
first input
second input
Kind={yes,no}
!01
1	0.1	1
!02
2	0.2	2
!03
3	0.3	1
4	0.4	2
!05 T
5	0.5	1
!06
6	0.6	2
!07
7	0.7	1
!08
8	0.8	2
!09
9	0.9	1
!10
10	0.5	2
