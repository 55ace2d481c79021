'use strict';
// "Loisirs (2 au plus)" with three boxes: the page's script refuses it, and
// the server refuses it again when the page runs no script, each with its
// message; what the server stores never holds the third box.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const support = require('./support.js');

const tooMany = 'Cocher 2 cases au maximum.';

async function openForm(page, server) {
	await page.goto(server.url('/enquete.hyp?query=input&form=Questionnaire'), { waitUntil: 'load' });
	await support.clickChoice(page, 'v1', 1);
	await support.clickChoice(page, 'v2', 2);
	for (const code of [1, 2, 3])
		await support.clickChoice(page, 'v3', code);
}

const ticked = (page) => page.$$eval('input[name="v3"]', (boxes) => boxes.filter((b) => b.checked).map((b) => b.value));

test('the page script refuses a third box and does not send the form', async (t) => {
	const server = await support.startServer('refusal-script');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const page = await browser.newPage();
	const seen = support.watch(page);
	await openForm(page, server);
	assert.deepEqual(await ticked(page), ['1', '2'], 'the third click leaves two boxes ticked');
	assert.deepEqual(seen.dialogs, [tooMany], 'the third click is refused with the question\'s message');

	// Ticked all the same (as a page whose click handler did not run would
	// have it): sending is refused with the question's message.
	await page.$eval('input[name="v3"][value="3"]', (box) => { box.checked = true; });
	const address = page.url();
	await support.press(page, 'Suivant', false);
	await new Promise((resolve) => setTimeout(resolve, 1000));
	await support.shot(page, 'refusal-script');
	assert.deepEqual(seen.dialogs, [tooMany, tooMany]);
	assert.equal(seen.posts, 0, 'the form is not sent');
	assert.equal(page.url(), address);
	assert.deepEqual(seen.errors, []);
});

test('without scripts the server refuses three boxes with its own message', async (t) => {
	const server = await support.startServer('refusal-server');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const before = support.readAnswers(server).length;
	const page = await browser.newPage();
	await page.setJavaScriptEnabled(false);
	const seen = support.watch(page);
	await openForm(page, server);
	assert.deepEqual(await ticked(page), ['1', '2', '3']);
	await support.press(page, 'Suivant');
	await support.shot(page, 'refusal-server');
	const message = await page.$eval('p.message', (p) => p.textContent).catch(() => '');
	assert.equal(message, tooMany, 'the server shows the same page with the message');
	assert.ok(await page.$('input[name="v3"][type="checkbox"]'), 'the same page is shown again');
	assert.equal(seen.posts, 1);

	// The page put right and the road gone on to the end: two boxes stored.
	await page.$eval('input[name="v3"][value="3"]', (box) => { box.checked = false; });
	await support.press(page, 'Suivant');
	await support.press(page, 'Suivant');
	const send = await page.$$eval('input[type="submit"]', (all) => all.map((b) => b.value).filter((v) => v !== 'Précédent'));
	await support.press(page, send[0]);
	await server.stop();
	const rows = support.readAnswers(server);
	assert.equal(rows.length, before + 1);
	assert.equal(rows[rows.length - 1].loisirs, '1;2');
});
