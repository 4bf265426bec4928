# Three sections (.text, .data and one whose name is too long for the section header, so it
# goes to the string table), relocations between them and to an external, and a .file name too
# long for one auxiliary record. GNU as also adds an empty .bss.
	.file	"a-source-file-name-longer-than-one-record.c"
	.text
	.def	answer;	.scl	2;	.type	32;	.endef
	.globl	answer
answer:
	movl	counter(%rip), %eax
	call	external_helper
	leaq	message(%rip), %rcx
	ret
	.data
	.globl	counter
counter:
	.long	42
	.quad	answer
	.section	.rdata$a_section_name_longer_than_eight,"dr"
message:
	.asciz	"hello"
	.quad	counter
