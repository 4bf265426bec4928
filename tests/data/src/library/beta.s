# A function and a data symbol: two entries for the library's symbol tables.
	.text
	.globl	beta
beta:
	movl	$2, %eax
	ret
	.data
	.globl	beta_counter
beta_counter:
	.long	7
