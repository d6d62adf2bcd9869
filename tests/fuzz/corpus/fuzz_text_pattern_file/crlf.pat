# Sorvex v2.1 Patterns

no_attributes 1
no_patterns 2
attributes
io v
!01 X
# comment
3 7
4
