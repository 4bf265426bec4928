# A function that calls into another member, so the member carries a relocation.
	.text
	.globl	alpha
alpha:
	call	beta
	movl	beta_counter(%rip), %eax
	ret
