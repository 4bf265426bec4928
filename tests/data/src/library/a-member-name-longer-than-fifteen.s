# Its file name is longer than the 15 characters of an archive member header's name field, so
# libraries hold the name in their long-name member.
	.text
	.globl	gamma_with_a_symbol_name_longer_than_eight
gamma_with_a_symbol_name_longer_than_eight:
	xorl	%eax, %eax
	ret
